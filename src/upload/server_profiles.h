#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Prompts;
class Registry;

// One FTP server profile ("site"). The defaults are those of a profile read without the value.
struct ServerProfileData {
    QString itemName;
    QString hostName;
    QString userName;
    QString password; // plain while in memory
    int port = 21;
    int timeout = 60; // seconds
    QString localDirName;
    QString hostDirName;
    bool anonymous = false;
    bool passiveMode = false;
    bool savePassword = false;
    bool secure = false; // shown as "SFTP" whatever protocol holds
    QString comment;
    bool useNoop = false;
    int protocol = 0; // 0 FTP, 1 SFTP, 2 FTP + SSL, 3 FTP + SSL + Data, 4 FTP + SSL Implicit
    QStringList bookmarks;

    bool operator==(const ServerProfileData&) const = default;
};

// The password sent with the login "anonymous".
QString anonymousAddress();

// The registry key that holds the named profile; values kept there beside the profile's own stay
// until the profile is deleted or renamed.
QString serverProfileKey(const QString& itemName);

// Passwords as the registry holds them, for the profiles and the proxy settings alike.
QString scramblePassword(const QString& plain);
QString unscramblePassword(const QString& stored);

// The user's server profiles, in the order of the profiles window's tree. Edits stay in memory
// until saveProfiles; deleting and renaming go through eraseProfileKey at once.
class ServerProfileStore {
public:
    ServerProfileStore(Registry& registry, Prompts& prompts);

    // Replaces the list with the stored profiles. A number value that is not one stops the load
    // at that profile, with a message; the profiles before it stay.
    void loadProfiles();
    // Writes every profile into its key; false, after telling the user, when the registry could
    // not be written.
    bool saveProfiles();
    // Deletes the key that saveProfiles writes the profile at index into, with all it holds.
    void eraseProfileKey(int index);
    // Exact comparison, letter case included.
    bool nameExists(const QString& name) const;

    void addProfile(const ServerProfileData& profile);
    void removeProfile(int index);

    const QList<ServerProfileData>& profiles() const { return profiles_; }
    ServerProfileData& profile(int index) { return profiles_[index]; }

private:
    QString profileKey(int index) const;
    // False, after telling the user, when a number value is not a decimal integer.
    bool readProfile(const QString& keyName, ServerProfileData& profile);
    void writeProfile(int index);

    Registry& registry_;
    Prompts& prompts_;
    QList<ServerProfileData> profiles_;
};
