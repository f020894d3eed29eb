export default {
  empty: "No parts yet.",
  add: "Add",
  addTipSelectedTpl: "Add \"{{name}}\" to the scene",
  addTipNoSelection: "Select a part to add",
  importButton: "Import",
  importTip: "Import a 3D model as a part",
  importAria: "Import part",
  deleteTip: "Delete this part",
  deleteAriaTpl: "Delete \"{{name}}\"",
  userCategory: "User Added",
};
