// The INI reader and the stored-value decoders on arbitrary bytes: no crash, no
// runaway allocation, and a value written is the value read back.
#include "elements/QzTypes.h"
#include "formats/FormatValues.h"
#include "formats/TFastIniFile.h"
#include "formats/ValueEncoding.h"
#include <cstdint>
#include <cstdlib>

using namespace qzs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The decoders see the raw input as a stored value, too.
    DecodeTextToString(bytes);
    FontValue font;
    try {
        StringToFont(bytes, font);
    } catch (const QzError&) {
    }

    TFastIniFile ini;
    try {
        ini.SetBytes(bytes);
    } catch (const QzError&) {
        return 0;
    }
    int budget = 2000; // keep each run short on inputs with very many keys
    for (const QString& section : ini.ReadSections()) {
        IsEncodedSection(ini, section);
        for (const QString& key : ini.ReadSection(section)) {
            if (--budget < 0)
                break;
            ini.ReadString(section, key, QString());
            ini.ReadInteger(section, key, 0);
            ReadEncodedText(ini, section, key);
            try {
                ReadFont(ini, section, key, font);
                ReadStrictInteger(ini, section, key, 0);
            } catch (const QzError&) {
            }
        }
    }

    // Whatever the file held, a written value reads back and survives a reparse.
    ini.WriteString("Fuzz", "Key", "value 1");
    ini.WriteInteger("1", "name", 42);
    TFastIniFile again;
    try {
        again.SetBytes(ini.Bytes());
    } catch (const QzError&) {
        return 0; // the new lines took it over the line limit
    }
    if (again.ReadString("fuzz", "key", QString()) != "value 1" || again.ReadInteger("1", "NAME", 0) != 42)
        std::abort();
    return 0;
}
