#pragma once
// Alt + a letter is a command key (a menu's mnemonic), never typing: without this a text
// field would take "h" from Alt+H, and a number field reads "40h" as its minimum.

class QObject;

namespace qzs {

// The object is, or lies inside, a field that takes typing (a text field, a number field,
// a text box) of its own window.
bool TakesTyping(const QObject* o);

// From now on no text field, number field or text box of the application takes a
// character typed with Alt held (AltGr, which types characters on many keyboards, is not
// Alt). Once is enough.
void KeepAltKeysOutOfFields();

} // namespace qzs
