export default {
  hint: "W/A/S/D（または矢印キー）で移動・ドラッグした方向へ視点回転・Esc で終了",
  eyeHeight: "視点の高さ",
  preset: {
    child: "幼児",
    kid: "子供",
    adult: "大人",
  },
  groundDetection: "段差に乗る",
  exit: "終了",
};
