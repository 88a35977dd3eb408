// Cuts a text that arrives bit by bit into the pieces the client sends the
// engine: at most kMaxPieceLength UTF-16 units each (the engine reads no
// more of a piece). A piece ends at a blank line or at a line end after a
// sentence end, so that the layout of paragraphs and lines comes back; a
// line end inside a sentence stays inside its piece, where the engine
// keeps it (after a heading, say) or reads it as a blank (a wrapped
// sentence). A longer stretch is cut after its last sentence end that
// fits, else at its last blank that fits, else (one word longer than a
// piece) at the limit, never between the two halves of a surrogate pair.
// The blanks around the pieces are not sent: each piece carries the blanks
// that follow it, and blanks with no text before them come as a piece
// without text, so that the client can put the layout back around the
// translations.
#pragma once

#include <string>
#include <string_view>

namespace comserver {

inline constexpr size_t kMaxPieceLength = 1250;

class TextPieces {
  public:
    struct Piece {
        std::u16string text;   // no blank at either end; may be empty
        std::u16string after;  // the blanks that follow it
    };

    // Appends text to what is still to be cut.
    void Add(std::u16string_view text);
    // No more text comes: what is left is cut as a whole.
    void Finish() { m_finished = true; }

    // The next piece, when one is ready; false when more text is needed (or,
    // after Finish, when everything has been handed out). What is held
    // between calls stays below about twice the piece length plus the last
    // Add.
    bool Next(Piece* piece);

  private:
    Piece Take(size_t textEnd);

    std::u16string m_text;
    size_t m_start = 0;  // m_text before it has been handed out
    bool m_finished = false;
};

}  // namespace comserver
