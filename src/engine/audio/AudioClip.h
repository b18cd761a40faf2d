#pragma once

#include "engine/audio/Samples.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// A sound in memory. Content names one by the path of its file: "sounds/click.wav".
class AudioClip : public Asset {
public:
    explicit AudioClip(Samples samples = {}) : samples(std::make_shared<Samples>(std::move(samples))) {}

    float Seconds() const { return static_cast<float>(samples->Seconds()); }

    const Shared<const Samples> samples;
};

}  // namespace engine
