#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// A typed data asset of the game's resources: a JSON file below
// data/resources holding {"asset": {"type": "TypeName", field: value, ...}}.
// The asset's name is its file name without extension; its fields are the
// ones its type declares in Reflect. Loaded assets are cached by path until
// the cache is cleared (a reset does it).
class DataAsset : public Object, public std::enable_shared_from_this<DataAsset> {
    ENGINE_TYPE(DataAsset, Object)
public:
    // The asset of type T at a resource path, or null (with an error) when it
    // is missing, unreadable or of another type.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAs(
            path, T::StaticType(), [] { return std::make_shared<T>(); }, true));
    }
    // Every asset of type T below a resource folder (its sub-folders too), in
    // the order of their names (then paths); files of other types are skipped.
    template <typename T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& path : PathsBelow(folder))
            if (auto a = std::dynamic_pointer_cast<T>(LoadAs(
                    path, T::StaticType(), [] { return std::make_shared<T>(); }, false)))
                out.push_back(std::move(a));
        return out;
    }
    // The resource path the asset was loaded from.
    const std::string& GetPath() const { return mPath; }
    static void ClearCache();

private:
    using Factory = std::function<std::shared_ptr<DataAsset>()>;
    static std::shared_ptr<DataAsset> LoadAs(const std::string& path, const TypeInfo& type, const Factory& make,
                                             bool reportOtherType);
    // Resource paths of the .json files below a folder, in name order.
    static std::vector<std::string> PathsBelow(const std::string& folder);
    std::string mPath;
};

}  // namespace engine
