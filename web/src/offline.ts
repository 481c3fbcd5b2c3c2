// Working without the network: the service worker keeps the site's files, and the status region
// says when the network comes and goes.

import type { Notices } from "./notices";

export function workOffline(notices: Notices): void {
    if ("serviceWorker" in navigator) {
        navigator.serviceWorker.register("sw.js").catch(() => {
            notices.showStatus("This browser will not keep the calculator for use offline.");
        });
    }
    window.addEventListener("offline", () => {
        notices.showStatus("Offline: the calculator keeps working.");
    });
    window.addEventListener("online", () => {
        notices.showStatus("Back online.");
    });
}
