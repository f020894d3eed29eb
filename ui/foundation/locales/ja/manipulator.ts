export default {
  rotationStep: "刻み",
  rotationSnap: "スナップ",
};
