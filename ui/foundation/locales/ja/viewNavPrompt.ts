export default {
  title: "視点操作の方法を選んでください",
  body: "主に使う操作デバイスを選んでください。視点操作のヒントと操作方法が選択に合わせて変わります。",
  mouseTitle: "マウス",
  mouseDesc: "中ボタンでパン、右ボタンで回転、ホイールでズーム",
  trackpadTitle: "トラックパッド",
  trackpadDesc: "2 本指でパン、Shift + 2 本指で回転、Ctrl + 2 本指でズーム",
  note: "この設定はあとから「設定」の「編集」タブで変更できます。",
  chooseMouse: "マウスを使う",
  chooseTrackpad: "トラックパッドを使う",
};
