// The settings store over QSettings: the user's file (~/.config/Orvane/Tickora.conf on Linux)
// or, for tests and tools, an INI file at a given path. Sections are QSettings groups.
#pragma once

#include "model/SettingsStore.h"

#include <QSettings>
#include <QString>
#include <memory>

namespace tickora {

class CQtSettingsStore : public ISettingsStore {
public:
    // The program's own settings: organisation "Orvane", application "Tickora".
    CQtSettingsStore();
    // An INI file at filePath (created on the first flush).
    explicit CQtSettingsStore(const QString& filePath);
    ~CQtSettingsStore() override;

    bool Flush() override;
    QString FileName() const;

protected:
    std::optional<std::int64_t> DoReadInt(std::string_view section,
                                          std::string_view name) const override;
    std::optional<std::string> DoReadString(std::string_view section,
                                            std::string_view name) const override;
    std::optional<std::vector<std::uint8_t>> DoReadBinary(std::string_view section,
                                                          std::string_view name) const override;
    void DoWriteInt(std::string_view section, std::string_view name, std::int64_t value) override;
    void DoWriteString(std::string_view section, std::string_view name,
                       std::string_view value) override;
    void DoWriteBinary(std::string_view section, std::string_view name,
                       const std::vector<std::uint8_t>& value) override;
    void DoRemove(std::string_view section, std::string_view name) override;

private:
    QVariant Value(std::string_view section, std::string_view name) const;

    std::unique_ptr<QSettings> m_settings;
};

}  // namespace tickora
