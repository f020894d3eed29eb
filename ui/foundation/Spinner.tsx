import './ui.css';

export function Spinner({ size = 14, label }: { size?: number; label?: string }) {
  const a11y = label ? { role: 'img', 'aria-label': label } : { 'aria-hidden': true as const };
  return (
    <svg className="vk-spinner" width={size} height={size} viewBox="0 0 24 24" {...a11y}>
      <circle cx="12" cy="12" r="10" fill="none" stroke="currentColor" strokeWidth="3" opacity="0.25" />
      <path d="M12 2a10 10 0 0 1 10 10" fill="none" stroke="currentColor" strokeWidth="3" opacity="0.75" />
    </svg>
  );
}
