export default {
  rotationStep: "Step",
  rotationSnap: "Snap",
};
