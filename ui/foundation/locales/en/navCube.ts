export default {
  face: {
    front: "Front",
    back: "Back",
    left: "Left",
    right: "Right",
    top: "Top",
    bottom: "Bottom",
  },
  home: "Return to home view",
};
