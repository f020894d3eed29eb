export default {
  title: "A new version is available",
  versionSummary: "Current version {{current}} → New version {{next}}",
  releaseNotesHeading: "What's new",
  noReleaseNotes: "No release notes are available for this update.",
  installNote: "Choosing \"Update now\" will close the app and install the new version. The app will restart automatically when installation finishes.",
  installNow: "Update now",
  installing: "Installing...",
  later: "Later",
  installFailed: "Failed to install the update. ({{reason}})",
  locationWarningDmg: "The app is running from inside the installer disk image (dmg), so it cannot update itself. Drag Varnel into the Applications folder, then launch the copied app and update again.",
  locationWarningTranslocated: "The app is running from a temporary location due to a macOS security feature, so it cannot update itself. Move Varnel.app to the Applications folder, then relaunch it and update again.",
  locationWarningNotWritable: "The app's location is not writable, so it cannot update itself. Move Varnel.app to the Applications folder, or reinstall it with an administrator account, then update again.",
};
