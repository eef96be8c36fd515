/*
 * Keeps the user's settings in one INI file through QSettings, turning backslash key paths into
 * slash-separated groups. The constructor first makes the folder and an empty file with owner-only
 * permissions, and only then opens QSettings on it. Every read and write looks up the value name
 * through storedName, so a name matches a stored one of any letter case. flush, which the
 * destructor also runs, syncs to disk and sets the file back to owner-only.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The copy is needed because replace changes the string in place and keyPath is const. Example:
// "Software\Zentorix Software\Internet" becomes the group "Software/Zentorix Software/Internet".
QString groupOf(const QString& keyPath) {
    return QString(keyPath).replace(u'\\', u'/');
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Does nothing when the file is absent, for instance when sync could not create it.
void restrictToOwner(const QString& path) {
    if (QFile::exists(path))
        QFile::setPermissions(path, kOwnerOnly);
}

// The folder, when it has to be made, and the file are the user's alone from the start: the
// settings hold passwords, and a file made by the first write would be readable by everyone
// until it is restricted.
void preparePrivateFile(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    // Only a missing folder is made; an existing one keeps whatever permissions it has.
    if (!QFileInfo::exists(folder)) {
        // mkpath makes the chain of parents with default permissions. The last folder alone is
        // made by mkdir, with owner read, write and execute; the execute bit is what lets the
        // owner enter it.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, kOwnerOnly | QFileDevice::ExeOwner);
    }
    QFile settings(filePath);
    // NewOnly makes open fail if the file already exists, so an existing file is never truncated.
    // The QFile closes when it leaves scope, leaving an empty file behind.
    if (!settings.exists())
        settings.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
}

} // namespace

QString Registry::defaultFilePath() {
    // A variable that is set but empty counts as unset.
    const QString overridden = qEnvironmentVariable("FORMELION_SETTINGS");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zentorix/formelion.ini");
}

Registry::Registry() : Registry(defaultFilePath()) {}

Registry::Registry(const QString& filePath) {
    // The file must exist with its permissions before QSettings opens it, so that QSettings never
    // creates it itself.
    preparePrivateFile(filePath);
    settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

Registry::~Registry() {
    flush();
}

// Returns the key as it is spelled in the file when one matches name without regard to case,
// otherwise name itself, so a new value keeps the caller's spelling. Example: with "MailTo"
// stored, asking for "mailto" gives "MailTo". When several stored names differ only in case, the
// first one in childKeys order wins.
QString Registry::storedName(const QString& keyPath, const QString& name) const {
    settings_->beginGroup(groupOf(keyPath));
    const QStringList names = settings_->childKeys();
    settings_->endGroup();
    for (const QString& stored : names)
        if (stored.compare(name, Qt::CaseInsensitive) == 0)
            return stored;
    return name;
}

QString Registry::value(const QString& keyPath, const QString& name,
                        const QString& fallback) const {
    // A missing value gives fallback.
    return settings_->value(groupOf(keyPath) + u'/' + storedName(keyPath, name), fallback)
        .toString();
}

void Registry::setValue(const QString& keyPath, const QString& name, const QString& value) {
    settings_->setValue(groupOf(keyPath) + u'/' + storedName(keyPath, name), value);
}

bool Registry::contains(const QString& keyPath, const QString& name) const {
    return settings_->contains(groupOf(keyPath) + u'/' + storedName(keyPath, name));
}

// Lists only the direct child groups of the key, not its values.
QStringList Registry::subKeys(const QString& keyPath) const {
    settings_->beginGroup(groupOf(keyPath));
    const QStringList groups = settings_->childGroups();
    settings_->endGroup();
    return groups;
}

void Registry::removeKey(const QString& keyPath) {
    // Removing a group removes its values and all of its subgroups.
    settings_->remove(groupOf(keyPath));
}

bool Registry::flush() {
    settings_->sync();
    restrictToOwner(settings_->fileName());
    // Reports only the state of the sync; the permission change does not affect the result.
    return settings_->status() == QSettings::NoError;
}
