#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"

namespace NORVA {

// Reads one data asset from the resources, by the name the reader class
// gives, and keeps it. TReader derives from IScriptableObjectReader<TReader,
// TAsset> and is default-constructible; TAsset is default-constructible and
// has `bool Read(const nlohmann::json& doc, std::string& error)`.
template <typename TReader, typename TAsset>
class IScriptableObjectReader {
public:
    virtual ~IScriptableObjectReader() = default;

    // The asset's resource path below the resource root, without extension.
    virtual std::string ScriptableObjectAssetNameInResources() const = 0;

    // The asset, loaded on the first read; null (with an error) while it
    // cannot be loaded, and tried again on the next read.
    static const TAsset* ScriptableObject() {
        std::unique_ptr<TAsset>& asset = Asset();
        if (!asset) {
            std::string name = Reader().ScriptableObjectAssetNameInResources();
            asset = Load(name);
            if (!asset) engine::Debug::LogError("Resources 资源目录中无法找到 配置文件 -> " + name);
        }
        return asset.get();
    }

    // Forgets the loaded asset; the next read loads it again (tests, data reloads).
    static void Unload() { Asset().reset(); }

protected:
    IScriptableObjectReader() = default;

private:
    static TReader& Reader() {
        static TReader s_reader;
        return s_reader;
    }
    static std::unique_ptr<TAsset>& Asset() {
        static std::unique_ptr<TAsset> s_asset;
        return s_asset;
    }

    static std::unique_ptr<TAsset> Load(const std::string& name) {
        // Exists says nothing of a missing file, so a missing asset is reported once, above.
        if (!engine::Resources::Exists(name)) return nullptr;
        std::shared_ptr<const engine::TextAsset> text = engine::Resources::LoadText(name);
        if (!text) return nullptr;
        nlohmann::json doc = nlohmann::json::parse(text->Text(), nullptr, false);
        if (doc.is_discarded()) {
            engine::Debug::LogError("Resources: " + name + " is not valid JSON");
            return nullptr;
        }
        auto asset = std::make_unique<TAsset>();
        std::string error;
        if (!asset->Read(doc, error)) {
            engine::Debug::LogError("Resources: cannot read " + name + ": " + error);
            return nullptr;
        }
        return asset;
    }
};

}  // namespace NORVA
