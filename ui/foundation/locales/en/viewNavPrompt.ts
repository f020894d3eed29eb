export default {
  title: "How do you navigate the view?",
  body: "Choose the device you mainly use. The navigation hints and controls follow your choice.",
  mouseTitle: "Mouse",
  mouseDesc: "Middle button to pan, right button to rotate, wheel to zoom",
  trackpadTitle: "Trackpad",
  trackpadDesc: "Two fingers to pan, Shift + two fingers to rotate, Ctrl + two fingers to zoom",
  note: "You can change this later in Settings > Edit.",
  chooseMouse: "Use mouse",
  chooseTrackpad: "Use trackpad",
};
