#pragma once

#include "tools/people/Person.h"
#include "tools/people/Piece.h"

// Everything here is relative to the centre of a life-size head.
namespace tools {

struct Expression {
    float leftBlink = 0, rightBlink = 0, mouthOpen = 0;  ///< 0..1.
};

float HeadSolid(Vec3 p, Build build);
/// The upper skull, on which hair lies.
float Scalp(Vec3 p);

/// Skull, nose and ears.
Piece SkinPiece(const Person& person, Moulds& moulds);
/// Eyes, brows and mouth. Every expression gives the same vertices in the same order.
std::vector<Piece> FacePieces(const Person& person, Expression expression);
/// Hair, beard and glasses.
std::vector<Piece> HairPieces(const Person& person, Moulds& moulds);

}  // namespace tools
