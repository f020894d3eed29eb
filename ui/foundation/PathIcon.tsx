export interface PathIconProps {
  /** One path of a 24 × 24 icon. */
  path: string;
  /** A number n gives n × 1.5 rem; a text is used as it is. */
  size?: number | string;
  color?: string;
  rotate?: number;
  'aria-label'?: string;
  className?: string;
}

export function PathIcon({ path, size = 1, color = 'currentColor', rotate, className, ...rest }: PathIconProps) {
  const label = rest['aria-label'];
  const length = typeof size === 'number' ? `${size * 1.5}rem` : size;
  return (
    <svg
      className={className}
      viewBox="0 0 24 24"
      width={length}
      height={length}
      style={rotate ? { transform: `rotate(${rotate}deg)` } : undefined}
      {...(label ? { role: 'img', 'aria-label': label } : { 'aria-hidden': true })}
    >
      <path d={path} fill={color} />
    </svg>
  );
}
