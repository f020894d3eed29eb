import { useLayoutEffect, useRef, useState } from 'react';
import { headEllipsis } from './toolbarLayout';
import { useElementWidth } from './useElementWidth';
import './ui.css';

let measureCanvas: HTMLCanvasElement | null = null;

function textMeasurer(element: HTMLElement): (text: string) => number {
  const style = typeof getComputedStyle === 'function' ? getComputedStyle(element) : null;
  const fontSize = parseFloat(style?.fontSize ?? '') || 14;
  let context: CanvasRenderingContext2D | null;
  try {
    measureCanvas ??= document.createElement('canvas');
    context = measureCanvas.getContext('2d');
  } catch {
    context = null;
  }
  if (!context || typeof context.measureText !== 'function') {
    return (text) => Array.from(text).length * 0.6 * fontSize;
  }
  if (style) context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const ctx = context;
  return (text) => ctx.measureText(text).width;
}

/** Shows the end of a long text ("...end"), measured again whenever the element resizes. */
export function HeadEllipsisText({ value, emptyText = '', className }: { value: string; emptyText?: string; className?: string }) {
  const ref = useRef<HTMLSpanElement>(null);
  const width = useElementWidth(ref);
  const [shown, setShown] = useState(value);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || !value) {
      setShown(value);
      return;
    }
    setShown(width > 0 ? headEllipsis(value, width, textMeasurer(element)) : value);
  }, [value, width]);
  return (
    <span ref={ref} className={`vk-head-ellipsis${className ? ` ${className}` : ''}`} title={value || undefined}>
      {value ? shown : emptyText}
    </span>
  );
}
