#pragma once
#include <string>

#include "framework/QDTemplate.h"

namespace NORVA {

// The sound table: each key (group ":" id) names one or more clips and how
// they play. Read through Dic(), Tem(keys...) and Lis(keys...).
class SoundTemplate : public QDTemplate<SoundTemplate> {
public:
    SoundTemplate(std::string rowKey, std::string mutexSoundId, std::string mutexAndStopSoundId, std::string name,
                  float delay, bool isLoop, float volume)
        : key(std::move(rowKey)),
          MutexSoundID(std::move(mutexSoundId)),
          MutexAndStopSoundID(std::move(mutexAndStopSoundId)),
          Name(std::move(name)),
          Delay(delay),
          IsLoop(isLoop),
          Volume(volume) {}

    std::string key;
    // Keys joined by ","; while any of them plays, this sound refuses to start.
    std::string MutexSoundID;
    // Keys joined by ","; stopped before this sound starts.
    std::string MutexAndStopSoundID;
    // Clip names joined by ":" (below the sound player's folder); one is chosen per start.
    std::string Name;
    float Delay = 0.0f;  // seconds before the sound starts
    bool IsLoop = false;
    float Volume = 1.0f;  // 0..1

    static void BuildRows(TemplateRows<SoundTemplate>& rows);
};

}  // namespace NORVA
