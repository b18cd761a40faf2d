#pragma once

// A workspace snapshot as earlier releases stored it, byte for byte: an image, a built-in cube that was recoloured and
// locked, a board drawing of three points and a sticky note. Stored snapshots must go on loading, and every writer must
// write them back alike.
constexpr const char* storedSnapshot =
    R"({"data":[{"name":"Plan.png","id":17,"type":0,"identifier":"a3f09c2e","mediumType":4)"
    R"(,"position":{"x":1.25,"y":1.5,"z":-2.0})"
    R"(,"rotation":{"x":0.0,"y":0.70710677,"z":0.0,"w":0.70710677})"
    R"(,"scale":{"x":0.8,"y":0.8,"z":0.8},"isInteractable":true)"
    R"(,"color":{"r":1.0,"g":1.0,"b":1.0,"a":1.0})"
    R"(,"defaultColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"hasColorProperty":false)"
    R"(,"drawProperties":{"isInitialized":false,"CurrentColor":"","PointCount":0,"DrawPoints":[]})"
    R"(,"noteProperties":{"isInitialized":false,"text":"","color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"size":0}})"
    R"(,{"name":"Cube","id":4000000000,"type":1,"identifier":"","mediumType":0,"position":{"x":0.0,"y":0.75,"z":3.0})"
    R"(,"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"scale":{"x":1.0,"y":1.0,"z":1.0},"isInteractable":false)"
    R"(,"color":{"r":0.2,"g":0.4,"b":0.6,"a":1.0})"
    R"(,"defaultColor":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},"hasColorProperty":true)"
    R"(,"drawProperties":{"isInitialized":false,"CurrentColor":"","PointCount":0,"DrawPoints":[]})"
    R"(,"noteProperties":{"isInitialized":false,"text":"","color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"size":0}})"
    R"(,{"name":"2D Draw","id":18,"type":2,"identifier":"","mediumType":0,"position":{"x":0.0,"y":1.6,"z":4.0})"
    R"(,"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"scale":{"x":1.0,"y":1.0,"z":1.0},"isInteractable":true)"
    R"(,"color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0})"
    R"(,"defaultColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"hasColorProperty":false)"
    R"(,"drawProperties":{"isInitialized":true,"CurrentColor":"#1E88E5FF","PointCount":3)"
    R"(,"DrawPoints":[{"isNewLineOrigin":{"_value":1},"localPosition":{"x":0.0,"y":0.0,"z":0.0},"drawPressure":0.5})"
    R"(,{"isNewLineOrigin":{"_value":0},"localPosition":{"x":0.1,"y":0.05,"z":0.0},"drawPressure":0.6})"
    R"(,{"isNewLineOrigin":{"_value":0},"localPosition":{"x":0.2,"y":0.1,"z":0.0},"drawPressure":1.0}]})"
    R"(,"noteProperties":{"isInitialized":false,"text":"","color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"size":0}})"
    R"(,{"name":"StickyNote","id":19,"type":4,"identifier":"","mediumType":0,"position":{"x":-1.0,"y":1.2,"z":2.5})"
    R"(,"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"scale":{"x":1.0,"y":1.0,"z":1.0},"isInteractable":true)"
    R"(,"color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0})"
    R"(,"defaultColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"hasColorProperty":false)"
    R"(,"drawProperties":{"isInitialized":false,"CurrentColor":"","PointCount":0,"DrawPoints":[]})"
    R"(,"noteProperties":{"isInitialized":true,"text":"Buy milk ä")"
    R"(,"color":{"r":1.0,"g":0.92156863,"b":0.015686275,"a":1.0},"size":1}}]})";
