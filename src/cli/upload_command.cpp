/*
 * Resolves where a command-line upload goes and then starts it. The destination comes either from
 * a stored site profile or from an address; each path yields a connection, a folder and a trust
 * record for the server, or a problem text that stops the command. The form is opened inside
 * withForm and its output names are derived. The list of published files then goes, with the
 * destination, to an UploadJob, and the result of its run() becomes the command's exit status.
 */
#include "cli/upload_command.h"

#include "cli/form_commands.h"
#include "cli/terminal_password.h"
#include "cli/upload_destination.h"
#include "cli/upload_job.h"
#include "document/console_host.h"
#include "document/flash_form.h"
#include "document/publish_options.h"
#include "document/publishing.h"
#include "platform/registry.h"
#include "upload/profile_connection.h"
#include "upload/server_profiles.h"

#include <cstdio>

namespace {

const QString kSite = QStringLiteral("--site");
const QString kTrust = QStringLiteral("--trust");

// What the upload goes to, or the reason it cannot go.
struct Destination {
    FtpConnection connection;
    QString folder;
    // Both builders set this before they return a usable destination; uploadCommand dereferences
    // it, so only a destination with an empty problem may reach the job.
    std::optional<ServerTrust> trust;
    // Non-empty means the other fields are not to be used; uploadCommand prints it and returns
    // kBadArguments.
    QString problem;
};

// From the environment, else the one stored with a site, else typed on the terminal; never from
// the command line, where others could see it.
std::optional<QString> password(const QString& stored, const QString& user, const QString& host) {
    // The variable is checked for presence, not content, so a set but empty variable still wins
    // over the stored and typed passwords.
    if (qEnvironmentVariableIsSet("FORMELION_PASSWORD"))
        return qEnvironmentVariable("FORMELION_PASSWORD");
    if (!stored.isEmpty())
        return stored;
    // Yields nullopt when standard input is not a terminal or no line can be read; callers turn
    // that into kNoPassword.
    return readPasswordFromTerminal(QStringLiteral("Password for %1 on %2: ").arg(user, host));
}

const QString kNoPassword = QStringLiteral(
    "No password: set FORMELION_PASSWORD, or run the command on a terminal to be asked for it.");

Destination siteDestination(Registry& registry, const QString& name) {
    ConsoleHost host;
    ServerProfileStore store(registry, host.prompts());
    store.loadProfiles();
    // The site is matched by exact item name, and the first profile with that name is used.
    for (const ServerProfileData& profile : store.profiles()) {
        if (profile.itemName != name)
            continue;
        Destination destination;
        destination.trust.emplace(ServerTrust::forProfile(registry, name));
        QString typed = profile.password;
        // Anonymous profiles, and profiles with a blank user name, ask for nothing and keep the
        // stored password as it is.
        if (!profile.anonymous && !profile.userName.trimmed().isEmpty()) {
            const auto given = password(profile.password, profile.userName, profile.hostName);
            if (!given)
                return {{}, {}, {}, kNoPassword};
            typed = *given;
        }
        destination.connection = profileConnection(profile, profile.hostName, profile.userName,
                                                   typed, profile.port, *destination.trust);
        destination.folder = profile.hostDirName;
        return destination;
    }
    return {{}, {}, {}, QStringLiteral("There is no site named \"%1\".").arg(name)};
}

Destination urlDestination(Registry& registry, const QString& url) {
    Destination destination;
    const auto parsed = parseDestinationUrl(url, destination.problem);
    if (!parsed)
        return destination;
    destination.connection = parsed->connection;
    destination.folder = parsed->folder;
    FtpConnection& connection = destination.connection;
    // Trust is looked up here by host and port, not by a site name.
    destination.trust.emplace(ServerTrust::forServer(registry, connection.host, connection.port));
    // The connection starts with the certificate and host key already trusted for this server.
    connection.trustedCertificate = destination.trust->certificate();
    connection.trustedHostKey = destination.trust->hostKey();
    // Set only when the address names a user; an anonymous login already got its password from the
    // parser.
    if (parsed->needsPassword) {
        const auto given = password({}, connection.login, connection.host);
        if (!given)
            return {{}, {}, {}, kNoPassword};
        connection.password = *given;
    }
    return destination;
}

} // namespace

int uploadCommand(const CommandArguments& arguments) {
    const QString url = arguments.positional.value(1);
    if (url.isEmpty() == !arguments.has(kSite)) {
        std::fprintf(stderr, "Give the destination either as an address or as --site NAME.\n");
        return kBadArguments;
    }
    return withForm([&](ZXFlashForm& form) {
        // positional[0] is the form path; positional[1] is the optional address.
        if (!openForm(form, arguments.positional[0]))
            return kBadArguments;
        form.deriveOutputNames(); // the names publishing gave the files beside it
        Registry registry;
        Destination destination = url.isEmpty() ? siteDestination(registry, arguments.option(kSite))
                                                : urlDestination(registry, url);
        if (!destination.problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(destination.problem));
            return kBadArguments;
        }
        // The one fingerprint is set as both certificate and host key, replacing whatever the
        // trust record put there.
        if (arguments.has(kTrust)) {
            destination.connection.trustedCertificate = arguments.option(kTrust);
            destination.connection.trustedHostKey = arguments.option(kTrust);
        }
        // The publish options are read from the same registry that supplied the site profiles and
        // trust records.
        UploadJob job(destination.connection, destination.folder,
                      uploadList(form, storedPublishOptions(registry)), *destination.trust,
                      arguments.has(QStringLiteral("--accept-new-host-key")));
        return job.run();
    });
}
