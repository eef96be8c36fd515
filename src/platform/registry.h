#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

// The current user's registry: one settings file readable and writable by its user only. Key
// paths such as "Software\Zentorix Software\Internet\Profiles" name groups; value names are
// matched without regard to letter case; values are strings.
class Registry {
public:
    // The user's settings file, or the one FORMELION_SETTINGS names (tests use that).
    Registry();
    explicit Registry(const QString& filePath);
    ~Registry();

    QString value(const QString& keyPath, const QString& name, const QString& fallback = {}) const;
    void setValue(const QString& keyPath, const QString& name, const QString& value);
    bool contains(const QString& keyPath, const QString& name) const;
    QStringList subKeys(const QString& keyPath) const;
    void removeKey(const QString& keyPath);
    // Writes everything to disk; false when the file cannot be written.
    bool flush();

    static QString defaultFilePath();

private:
    QString storedName(const QString& keyPath, const QString& name) const;

    std::unique_ptr<QSettings> settings_;
};
