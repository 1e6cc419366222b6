#pragma once
// Text editors held to the width of the column their text is written to, as the schema
// declares it (GBK bytes, a Chinese character taking two), so that a user never types what
// the database would refuse or one engine would keep and the other not.
#include <QString>

class QLineEdit;

// Typing or pasting beyond the width keeps what fits of what was just typed or pasted, and
// nothing more goes in. A validator the editor has already (e.g. digits only) still applies.
// Nothing changes for a column without a width (numbers, unbounded text, not in the schema).
void LimitToColumn(QLineEdit *edit, const QString &table, const QString &column);
