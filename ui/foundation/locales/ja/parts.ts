export default {
  empty: "パーツがありません。",
  add: "追加",
  addTipSelectedTpl: "「{{name}}」をシーンに追加",
  addTipNoSelection: "追加するパーツを選択してください",
  importButton: "インポート",
  importTip: "3D モデルをパーツとして読み込みます",
  importAria: "パーツをインポート",
  deleteTip: "このパーツを削除",
  deleteAriaTpl: "「{{name}}」を削除",
  userCategory: "ユーザー追加",
};
