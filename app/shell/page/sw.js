// Offline worker for hosted use. For now it only takes over at once and
// caches nothing; the offline copies come with the offline shell.
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
