// Settings values in a QSettings file.
#include "platform/QtSettingsStore.h"

#include "platform/Codec.h"

#include <QByteArray>
#include <QStringList>

namespace tickora {
namespace {

// Value names and section names are ASCII in practice; the codec keeps any other byte intact.
// QSettings reads '\\' in a key as a group separator, so it never appears in our names.
QString KeyOf(std::string_view section, std::string_view name)
{
    return FromAnsi(section) + QLatin1Char('/') + FromAnsi(name);
}

// An INI value that a person edited may have lost the quotes QSettings puts around texts with
// commas; QSettings then hands back a list, which is one text to us.
QString TextOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

}  // namespace

CQtSettingsStore::CQtSettingsStore()
    // On Linux the native format is the INI text file ~/.config/Orvane/Tickora.conf.
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Orvane"), QStringLiteral("Tickora")))
{}

CQtSettingsStore::CQtSettingsStore(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{}

CQtSettingsStore::~CQtSettingsStore() = default;

bool CQtSettingsStore::Flush()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString CQtSettingsStore::FileName() const
{
    return m_settings->fileName();
}

QVariant CQtSettingsStore::Value(std::string_view section, std::string_view name) const
{
    return m_settings->value(KeyOf(section, name));
}

std::optional<std::int64_t> CQtSettingsStore::DoReadInt(std::string_view section,
                                                        std::string_view name) const
{
    const QVariant v = Value(section, name);
    if (!v.isValid())
        return std::nullopt;
    // QString's conversion ignores the process locale, so "1,5" is never 15 or 1.
    bool ok = false;
    const qlonglong n = TextOf(v).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<std::string> CQtSettingsStore::DoReadString(std::string_view section,
                                                          std::string_view name) const
{
    const QVariant v = Value(section, name);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QByteArray)
        return std::nullopt;  // a binary block is not a text
    return ToAnsi(TextOf(v));
}

std::optional<std::vector<std::uint8_t>> CQtSettingsStore::DoReadBinary(std::string_view section,
                                                                        std::string_view name) const
{
    const QVariant v = Value(section, name);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = v.toByteArray();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void CQtSettingsStore::DoWriteInt(std::string_view section, std::string_view name,
                                  std::int64_t value)
{
    m_settings->setValue(KeyOf(section, name), QVariant::fromValue(qlonglong{value}));
}

void CQtSettingsStore::DoWriteString(std::string_view section, std::string_view name,
                                     std::string_view value)
{
    m_settings->setValue(KeyOf(section, name), FromAnsi(value));
}

void CQtSettingsStore::DoWriteBinary(std::string_view section, std::string_view name,
                                     const std::vector<std::uint8_t>& value)
{
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()),
                           static_cast<qsizetype>(value.size()));
    m_settings->setValue(KeyOf(section, name), bytes);
}

void CQtSettingsStore::DoRemove(std::string_view section, std::string_view name)
{
    m_settings->remove(KeyOf(section, name));
}

}  // namespace tickora
