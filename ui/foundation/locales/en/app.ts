export default {
  name: "Varnel Desktop V4",
  title: "Varnel",
  mode: {
    design: "Design",
    movable: "Motion",
    cutlist: "Cut List",
    print: "Print",
  },
  modeSwitchAria: "App mode switch",
  window: {
    minimize: "Minimize",
    maximize: "Maximize",
    restore: "Restore",
    close: "Close",
    account: "Account",
  },
};
