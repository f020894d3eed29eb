export default {
  name: "Varnel Desktop V4",
  title: "Varnel",
  mode: {
    design: "設計",
    movable: "モーション",
    cutlist: "材料取り図",
    print: "図面出力",
  },
  modeSwitchAria: "アプリモード切替",
  window: {
    minimize: "最小化",
    maximize: "最大化",
    restore: "元のサイズに戻す",
    close: "閉じる",
    account: "アカウント",
  },
};
