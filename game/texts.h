// Every text the game shows, as Windows-1253 short strings.
#pragma once

#include "langsupport/short_string.h"
#include "text/win1253_literal.h"

namespace triliza::texts {

// The "E" of the title is the Latin capital letter.
inline constexpr auto kTitle = Win1253(u8"ΚυματοΠλόκια - Eκτέλεση");

// As constexpr objects, these texts are converted to Windows-1253 during compilation, not while
// the game runs.
inline constexpr ShortString kAskPlayer1Name{
    Win1253(u8"ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 1ου ΠΑΙΚΤΗ").view()};
inline constexpr ShortString kAskPlayer2Name{
    Win1253(u8"ΠΛΗΚΤΡΟΛΟΓΗΣΤΕ ΤΟ ΟΝΟΜΑ ΤΟΥ 2ου ΠΑΙΚΤΗ").view()};
// Opens two different lines: the player's name follows, then either the symbol text or
// kChoosesCell, so a change here shows in both.
inline constexpr ShortString kThePlayer{Win1253(u8"Ο ΠΑΙΚΤΗΣ").view()};
inline constexpr ShortString kUsesSymbolO{Win1253(u8"ΘΑ ΧΡΗΣΙΜΟΠΟΙΕΙ ΤΟ ΣΥΜΒΟΛΟ \"Ο\"").view()};
inline constexpr ShortString kUsesSymbolX{Win1253(u8"ΘΑ ΧΡΗΣΙΜΟΠΟΙΕΙ ΤΟ ΣΥΜΒΟΛΟ \"Χ\"").view()};
inline constexpr ShortString kRule{"--------------------------------------------------"};
// Asks for the row first and the column second, the order in which PlayRound reads the two
// numbers.
inline constexpr ShortString kChoosesCell{
    Win1253(u8"ΕΠΙΛΕΓΕΙ ΘΕΣΗ,ΠΡΩΤΑ Η ΤΙΜΗ ΤΗΣ ΓΡΑΜΜΗΣ ΜΕΤΑ ΤΗΣ ΣΤΗΛΗΣ").view()};
inline constexpr ShortString kRoundOver{Win1253(u8" Ο ΓΥΡΟΣ ΟΛΟΚΛΗΡΩΘΗΚΕ!!!!!").view()};
inline constexpr ShortString kWinnerIs{Win1253(u8"ΝΙΚΗΤΗΣ ΤΟΥ ΓΥΡΟΥ ΕΙΝΑΙ Ο/Η :").view()};
inline constexpr ShortString kDraw{Win1253(u8"ΙΣΟΠΑΛΙΑ").view()};
// The last text of a round, written after an empty line and without a line end.
inline constexpr ShortString kBanner{
    Win1253(u8"_________________________________________________________[ΟΛΟΚΛΗΡΩΣΗ ΕΚΤΕΛΕΣΗΣ]")
        .view()};

inline constexpr ShortString kBoardHeader{"   1   2   3"};
inline constexpr ShortString kBoardSeparator{"----------"};
// The row labels bring their own bar; DrawBoard adds kBar only between cells.
inline constexpr ShortString kRowLabel1{"1|"};
inline constexpr ShortString kRowLabel2{"2|"};
inline constexpr ShortString kRowLabel3{"3|"};
inline constexpr char kBar = '|';

// Cell values: empty, the first player's symbol (omicron), the second player's (chi).
inline constexpr ShortString kEmptyCell{"-"};
// Both symbols are Greek capitals, bytes 0xCF and 0xD7 in Windows-1253; the Latin look-alikes O
// and X are different bytes and would not compare equal.
inline constexpr ShortString kSymbolO{Win1253(u8"Ο").view()};
inline constexpr ShortString kSymbolX{Win1253(u8"Χ").view()};

}  // namespace triliza::texts
