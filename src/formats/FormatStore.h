#pragma once
// Moving a whole seal design between the composition and one INI section, and the
// files that hold the sections: the settings file for "0", the format store otherwise.
#include "formats/TFastIniFile.h"

#include <QString>
#include <QStringList>

namespace qzs {

class SealComposition;

// Fills every parameter from the section; missing keys take their defaults or leave
// the parameter. Conversion errors stop the load where they occur; the busy flag is
// clear afterwards on every path. Does not generate.
void LoadFormat(SealComposition& c, const TFastIniFile& ini, const QString& section);
// Writes all 1 248 keys of the design into the section (the file is not written).
void SaveFormat(SealComposition& c, TFastIniFile& ini, const QString& section, const QString& name);

// The same on the files in the data folder.
QString FormatFileFor(const QString& section);
void LoadFormat(SealComposition& c, const QString& section);
void SaveFormat(SealComposition& c, const QString& section, const QString& name);

// Keys whose values are element texts (given plainly on the command line).
bool IsTextKey(const QString& key);
// Keys whose values are file paths (stored losslessly, see WritePath).
bool IsPathKey(const QString& key);

} // namespace qzs
