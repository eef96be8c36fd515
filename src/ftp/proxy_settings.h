#pragma once

#include <QString>

class Registry;

// The user's one set of proxy settings, kept as the registry holds them (the password plain).
// They are stored and shown only: uploads connect directly.
struct ProxySettings {
    QString hostName;
    QString login;
    QString password;
    QString port;
    QString type; // one of the type names, or empty when none was chosen

    // Empties the settings and reads them, creating the key when it is missing; false when the
    // registry could be neither read nor written.
    bool read(Registry& registry);
    // False when the registry could not be written.
    bool write(Registry& registry) const;
};
