/*
 * Registers the authored fields of the marker components, with units and tooltips where they have
 * them. There is no behaviour here, and the registered names are strings given apart from the
 * member pointers, so renaming a member does not rename its field.
 */
#include "sdk/bridge/Markers.h"

namespace Quendral::Orvane {

void AudioZone::Describe(Type<AudioZone>& type) {
    type.Field("radius", &AudioZone::radius).Unit("m");
}

void LinkButton::Describe(Type<LinkButton>& type) {
    // `type` alone is the parameter here; the member of the same name is reached only through its
    // qualified name.
    type.Field("type", &LinkButton::type)
        .Tooltip(
            "Wählen Sie hier, ob sie einen dreidimensionalen Knopf in der Welt oder einen zweidimensionalen Knopf auf "
            "einer Fläche erstellen wollen.");
    type.Field("url", &LinkButton::url).Tooltip("Geben sie hier an, welche Internetseite der Knopf öffnen soll.");
    // Hides the surface alone; the label has its own switch in `useLabel`.
    type.Field("useBackground", &LinkButton::useBackground)
        .Tooltip("Deaktivieren Sie diese Eigenschaft, um die eigentliche Schaltfläche unsichtbar zu machen.");
    type.Field("backgroundColor", &LinkButton::backgroundColor).Tooltip("Dies ist die Farbe der Schaltfläche.");
    type.Field("label", &LinkButton::label).Tooltip("Dies ist die Beschriftung der Schaltfläche.");
    type.Field("useLabel", &LinkButton::useLabel)
        .Tooltip("Deaktivieren sie diese Eigenschaft, um die Beschriftung auszublenden.");
    type.Field("labelColor", &LinkButton::labelColor);
}

// The element type of `mediaContent` describes itself, apart from the wall that lists it.
void MediaWall::MediaContent::Describe(Type<MediaContent>& type) {
    type.Field("fileURL", &MediaContent::fileURL);
    type.Field("type", &MediaContent::type);
}

void MediaWall::Describe(Type<MediaWall>& type) {
    type.Field("mediaContent", &MediaWall::mediaContent);
    type.Field("activationRadius", &MediaWall::activationRadius)
        .Unit("m")
        .Tooltip(
            "Radius um die MediaWall herum, innerhalb dessen der Nutzer den Content der MediaWall lokal betrachten "
            "kann.");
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
    // A reference to a scene object, which is null until an author sets it.
    type.Field("target", &OrvaneTeleportMapButton::target);
}

}  // namespace Quendral::Orvane
