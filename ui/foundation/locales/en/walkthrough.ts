export default {
  hint: "W/A/S/D (or arrow keys) to move, drag toward a direction to turn, Esc to exit",
  eyeHeight: "Eye height",
  preset: {
    child: "Child",
    kid: "Kid",
    adult: "Adult",
  },
  groundDetection: "Step on surfaces",
  exit: "Exit",
};
