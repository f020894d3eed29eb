/** True on macOS, judged from the user agent. */
export function isMacUserAgent(): boolean {
  if (typeof navigator === 'undefined') return false;
  return /Mac|iPhone|iPad/.test(navigator.platform ?? '') || /Mac OS X/.test(navigator.userAgent ?? '');
}
