export default {
  face: {
    front: "正面",
    back: "背面",
    left: "左側面",
    right: "右側面",
    top: "平面",
    bottom: "底面",
  },
  home: "ホームポジションに視点を戻す",
};
