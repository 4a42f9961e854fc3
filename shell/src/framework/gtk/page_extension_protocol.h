#pragma once
// What the UI process and the page's web-process extension agree on.
#include <cstddef>

namespace tessary::framework {

// UI process -> extension: parameters (token "s", size "t"), the sealed piece as the one fd. The
// extension answers with no parameters once the piece is held, or with an error text.
inline constexpr const char* kPieceMessage = "tessary.piece";
// UI process -> extension: a small piece inline, parameters (token "s", bytes "ay"), answered as
// above. Up to this size the bytes travel in the message itself: a memory file's creation, sealing,
// descriptor passing, checks and reading cost more than copying a few kilobytes.
inline constexpr const char* kInlinePieceMessage = "tessary.inline-piece";
inline constexpr std::size_t kMaxInlinePiece = std::size_t{64} << 10;
// The function the extension gives the app page's main world; the bridge script takes it and
// removes it before any page script runs. It answers the piece's ArrayBuffer once, or undefined.
inline constexpr const char* kTakePieceFunction = "__TESSARY_TAKE_PIECE__";
// Extension -> UI process, the mirror for uploads: parameters (token "s", size "t"), one upload
// piece the page handed to the send function as the one fd. No answer: the bridge script sends the
// token in its "put" message, which travels after this one on the same connection.
inline constexpr const char* kUploadPieceMessage = "tessary.upload-piece";
// The send function the extension gives the app page's main world, taken and removed like the take
// function: it answers the token of a new upload piece holding the bytes, or undefined.
inline constexpr const char* kSendPieceFunction = "__TESSARY_SEND_PIECE__";
// One upload piece (the bridge script's piece size; the body stream's bound on a piece).
inline constexpr std::size_t kMaxUploadPiece = std::size_t{1} << 20;
// Upload pieces the UI process keeps until their "put" arrives; older ones are dropped past this.
inline constexpr std::size_t kMaxHeldUploadPieces = 8;
// A piece is one body piece and its end flag, so far below this. Pieces wait only between the
// shell's answer and the bridge script taking it, but a page may have many reads out at once, all
// answered before its scripts run again: the bounds on what waits are a safety net (each piece
// holds a descriptor), far above what a page asks for.
inline constexpr std::size_t kMaxSharedPiece = std::size_t{16} << 20;
inline constexpr std::size_t kMaxHeldPieces = 512;
inline constexpr std::size_t kMaxHeldBytes = std::size_t{512} << 20;

}  // namespace tessary::framework
