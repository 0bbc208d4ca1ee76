#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace baslatici {

// Starts a program in a session of its own, inheriting no descriptor but the
// standard three; the error text when it cannot be started.
std::optional<std::string> surecBaslat(const std::string& program,
                                       const std::vector<std::string>& args);

// Runs a program and waits for it; its exit status is ignored.
void surecCalistirVeBekle(const std::string& program, const std::vector<std::string>& args);

// Whether a Chromium-family browser runs with this profile: its SingletonLock
// names "host-pid"; another host or a dead process means no. Finished
// children of ours are reaped first, so a zombie never counts as alive.
bool chromiumProfilKullanimda(const std::string& profil);

// The user of the process listening on 127.0.0.1 at `port`, from
// /proc/net/tcp; nullopt when it cannot be told.
std::optional<uid_t> dinleyenKullanicisi(std::uint16_t port);

// Forced close: kills this user's process listening on `port` and every
// other process of this user that runs the same program image.
void portVeAyniAdliSurecleriKapat(std::uint16_t port, const std::string& programYolu);

}  // namespace baslatici
