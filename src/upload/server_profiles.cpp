/*
 * Keeps the user's server profiles in memory and moves them to and from the registry, one subkey
 * per profile under a fixed store key. Loading lists the store's subkeys and reads each one
 * through readProfile, in the order the registry returns them. Saving writes every profile through
 * writeProfile and then flushes once. A profile's key comes from its name, escaped by keyNameOf,
 * or from its index when the name is empty, so profileKey follows the list as it stands at the
 * moment of the call. Passwords pass through CryptoFix with one fixed key in both directions.
 */
#include "upload/server_profiles.h"

#include "platform/crypto_fix.h"
#include "platform/prompts.h"
#include "platform/registry.h"

namespace {

const QString kStoreKey = QStringLiteral("Software\\Zentorix Software\\Internet\\Profiles");
const QString kPasswordKey =
    QStringLiteral("mivolq71ktz]pe3,!wd6ubovu:hc^&19267wxk&*(~pwhqzpkh:ujoc:lyrmnqezz");

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString bookmarkName(int number) {
    return QStringLiteral("Bookmark %1").arg(number);
}

// A separator in a name would nest keys, so the profile would not be found under its own name.
QString keyNameOf(const QString& itemName) {
    QString keyName;
    for (const QChar c : itemName) {
        // Escaping the percent sign too keeps names apart: "a/b" becomes "a%2Fb", while a name
        // that is literally "a%2Fb" becomes "a%252Fb".
        if (c == u'%')
            keyName += QStringLiteral("%25");
        else if (c == u'/')
            keyName += QStringLiteral("%2F");
        else if (c == u'\\')
            keyName += QStringLiteral("%5C");
        else
            keyName += c;
    }
    return keyName;
}

} // namespace

QString serverProfileKey(const QString& itemName) {
    return kStoreKey + u'\\' + keyNameOf(itemName);
}

QString anonymousAddress() {
    return QStringLiteral("formelion@zentorix.example");
}

QString scramblePassword(const QString& plain) {
    return CryptoFix(plain, kPasswordKey, CryptoDirection::Store);
}

QString unscramblePassword(const QString& stored) {
    return CryptoFix(stored, kPasswordKey, CryptoDirection::Restore);
}

ServerProfileStore::ServerProfileStore(Registry& registry, Prompts& prompts)
    : registry_(registry), prompts_(prompts) {}

QString ServerProfileStore::profileKey(int index) const {
    const QString& name = profiles_[index].itemName;
    // An unnamed profile is keyed by its position, so index 2 gives "...\Untitled 2", and removing
    // an earlier profile moves it to another key.
    return name.isEmpty() ? kStoreKey + QStringLiteral("\\Untitled %1").arg(index)
                          : serverProfileKey(name);
}

void ServerProfileStore::loadProfiles() {
    profiles_.clear();
    for (const QString& keyName : registry_.subKeys(kStoreKey)) {
        ServerProfileData profile;
        if (!readProfile(keyName, profile))
            return;
        profiles_.append(profile);
    }
}

bool ServerProfileStore::readProfile(const QString& keyName, ServerProfileData& profile) {
    const QString key = kStoreKey + u'\\' + keyName;
    // A missing value reads as the fallback, which is empty unless one is given.
    auto text = [&](const char* name, const QString& fallback = {}) {
        return registry_.value(key, QLatin1String(name), fallback);
    };
    // Only the exact text "1" counts as on, so a missing flag is off.
    auto isOn = [&](const char* name) { return text(name) == QLatin1String("1"); };
    // A missing number reads its fallback, so an absent Port gives 21. A present value such as
    // "abc" fails and is reported under the profile's name, which is why ItemName is read before
    // any number.
    auto number = [&](const char* name, const char* fallback, int& field) {
        const QString value = text(name, QLatin1String(fallback));
        bool ok = false;
        field = value.toInt(&ok, 10);
        if (!ok)
            prompts_.notify(QStringLiteral("The server profile %1 could not be read: its value "
                                           "\"%2\" holds \"%3\", which is not a whole number.")
                                .arg(profile.itemName, QLatin1String(name), value));
        return ok;
    };

    profile.hostName = text("HostName");
    // HostName is read first so it can stand in for a missing ItemName.
    profile.itemName = text("ItemName", profile.hostName);
    profile.password = unscramblePassword(text("Password"));
    profile.hostDirName = text("HostDirName");
    profile.localDirName = text("LocalDirName");
    profile.userName = text("Username");
    profile.comment = text("Comment");
    profile.anonymous = isOn("Anonymous");
    profile.passiveMode = isOn("PassiveMode");
    profile.savePassword = isOn("SavePassword");
    // The || stops at the first failure: when Port fails, Timeout is neither read nor reported.
    if (!number("Port", "21", profile.port) || !number("Timeout", "60", profile.timeout))
        return false;
    profile.useNoop = isOn("UseNoop");
    profile.secure = isOn("Secure");
    if (!number("Protocol", "0", profile.protocol))
        return false;
    // Bookmarks are numbered from 0 and read until the first empty or missing one, so a gap hides
    // every bookmark after it.
    for (int i = 0;; ++i) {
        const QString bookmark = registry_.value(key, bookmarkName(i));
        if (bookmark.isEmpty())
            break;
        profile.bookmarks.append(bookmark);
    }
    return true;
}

bool ServerProfileStore::saveProfiles() {
    for (int i = 0; i < profiles_.size(); ++i)
        writeProfile(i);
    // Every profile is written before the single flush, and the flush alone decides the result,
    // since writeProfile reports nothing.
    if (registry_.flush())
        return true;
    prompts_.notify(QStringLiteral("Error 1: Could not save the server profiles."));
    return false;
}

void ServerProfileStore::writeProfile(int index) {
    const ServerProfileData& profile = profiles_[index];
    // The key follows the current name or index, so a renamed profile is written under a new key,
    // and writing there removes nothing from the old one.
    const QString key = profileKey(index);
    // Only the run of bookmarks that loading would see goes; values after a gap stay.
    for (int j = 0; !registry_.value(key, bookmarkName(j)).isEmpty(); ++j)
        registry_.removeKey(key + u'\\' + bookmarkName(j));

    auto write = [&](const char* name, const QString& value) {
        registry_.setValue(key, QLatin1String(name), value);
    };
    write("ItemName", profile.itemName);
    write("HostName", profile.hostName);
    write("Username", profile.userName);
    write("Port", QString::number(profile.port));
    write("Timeout", QString::number(profile.timeout));
    write("LocalDirName", profile.localDirName);
    write("HostDirName", profile.hostDirName);
    write("Anonymous", flag(profile.anonymous));
    write("PassiveMode", flag(profile.passiveMode));
    write("SavePassword", flag(profile.savePassword));
    write("Secure", flag(profile.secure));
    write("Comment", profile.comment);
    write("UseNoop", flag(profile.useNoop));
    write("Protocol", QString::number(profile.protocol));
    // Without savePassword the value is written empty, which replaces any password stored there
    // before.
    write("Password", profile.savePassword ? scramblePassword(profile.password) : QString());
    // Written from 0 with no gaps after the removal above, so loading reads every one of them
    // back.
    for (int j = 0; j < profile.bookmarks.size(); ++j)
        registry_.setValue(key, bookmarkName(j), profile.bookmarks[j]);
}

void ServerProfileStore::eraseProfileKey(int index) {
    // Flushes at once, unlike edits. Call this before removeProfile, because the key is taken from
    // the profile at index at the time of the call.
    registry_.removeKey(profileKey(index));
    registry_.flush();
}

bool ServerProfileStore::nameExists(const QString& name) const {
    // A linear scan, so an empty name matches any unnamed profile.
    for (const ServerProfileData& profile : profiles_)
        if (profile.itemName == name)
            return true;
    return false;
}

void ServerProfileStore::addProfile(const ServerProfileData& profile) {
    profiles_.append(profile);
}

void ServerProfileStore::removeProfile(int index) {
    profiles_.removeAt(index);
}
