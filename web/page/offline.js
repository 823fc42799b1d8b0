// Offline use: registers the service worker (service-worker.js), which keeps every file of this
// build of the site, and says whether the page is ready to work offline. A new build is fetched
// whole in the background; the page then offers to load it, and only a reload switches from
// one build to the other, so that no page runs a mix of the two.

export function startOffline(status, updateButton) {
    if (!("serviceWorker" in navigator)) {
        status.textContent = "This browser cannot keep the page for offline use.";
        return;
    }
    const container = navigator.serviceWorker;
    const offerUpdate = (worker) => {
        updateButton.hidden = false;
        status.textContent = "A new version of the page is ready.";
        updateButton.onclick = () => worker.postMessage({type: "take-over"});
    };
    // A reload follows the new build taking over, once the person asked for it.
    let reloading = false;
    const hadController = Boolean(container.controller);
    container.addEventListener("controllerchange", () => {
        if (hadController && !reloading && !updateButton.hidden) {
            reloading = true;
            location.reload();
        }
    });
    container.register("service-worker.js").then((registration) => {
        // A new build may be waiting already, still installing, or found later.
        const follow = (worker) => worker.addEventListener("statechange", () => {
            if (worker.state === "installed" && container.controller) {
                offerUpdate(worker);
            }
        });
        if (registration.waiting && container.controller) {
            offerUpdate(registration.waiting);
        }
        if (registration.installing) {
            follow(registration.installing);
        }
        registration.addEventListener("updatefound", () => follow(registration.installing));
        return container.ready;
    }).then(() => {
        if (updateButton.hidden) {
            status.textContent = "Ready to work offline.";
        }
    }).catch((error) => {
        status.textContent = `Not available offline (${error.message}).`;
    });
}
