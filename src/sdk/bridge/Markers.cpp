#include "sdk/bridge/Markers.h"

namespace Quendral::Orvane {

void AudioZone::Describe(Type<AudioZone>& type) {
    type.Field("radius", &AudioZone::radius);
}

void LinkButton::Describe(Type<LinkButton>& type) {
    type.Field("type", &LinkButton::type);
    type.Field("url", &LinkButton::url);
    type.Field("useBackground", &LinkButton::useBackground);
    type.Field("backgroundColor", &LinkButton::backgroundColor);
    type.Field("label", &LinkButton::label);
    type.Field("useLabel", &LinkButton::useLabel);
    type.Field("labelColor", &LinkButton::labelColor);
}

void MediaWall::MediaContent::Describe(Type<MediaContent>& type) {
    type.Field("fileURL", &MediaContent::fileURL);
    type.Field("type", &MediaContent::type);
}

void MediaWall::Describe(Type<MediaWall>& type) {
    type.Field("mediaContent", &MediaWall::mediaContent);
    type.Field("activationRadius", &MediaWall::activationRadius);
}

void Portal::Describe(Type<Portal>& type) {
    type.Field("workspaceIdentifier", &Portal::workspaceIdentifier);
    type.Field("contentIdentifier", &Portal::contentIdentifier);
}

void OrvaneAudioSource::Describe(Type<OrvaneAudioSource>& type) {
    type.Field("audioChannel", &OrvaneAudioSource::audioChannel);
}

void OrvaneTeleportMapButton::Describe(Type<OrvaneTeleportMapButton>& type) {
    type.Field("buttonText", &OrvaneTeleportMapButton::buttonText);
    type.Field("target", &OrvaneTeleportMapButton::target);
}

}  // namespace Quendral::Orvane
