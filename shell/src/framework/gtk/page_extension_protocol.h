#pragma once
// What the UI process and the page's web-process extension agree on.
#include <cstddef>

namespace tessary::framework {

// UI process -> extension: parameters (token "s", size "t"), the sealed piece as the one fd. The
// extension answers with no parameters once the piece is held, or with an error text.
inline constexpr const char* kPieceMessage = "tessary.piece";
// The function the extension gives the app page's main world; the bridge script takes it and
// removes it before any page script runs. It answers the piece's ArrayBuffer once, or undefined.
inline constexpr const char* kTakePieceFunction = "__TESSARY_TAKE_PIECE__";
// A piece is one body piece and its end flag, so far below this. Pieces wait only between the
// shell's answer and the bridge script taking it, but a page may have many reads out at once, all
// answered before its scripts run again: the bounds on what waits are a safety net (each piece
// holds a descriptor), far above what a page asks for.
inline constexpr std::size_t kMaxSharedPiece = std::size_t{16} << 20;
inline constexpr std::size_t kMaxHeldPieces = 512;
inline constexpr std::size_t kMaxHeldBytes = std::size_t{512} << 20;

}  // namespace tessary::framework
