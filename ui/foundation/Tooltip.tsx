import {
  cloneElement,
  isValidElement,
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type ReactElement,
  type ReactNode,
  type Ref,
} from 'react';
import { createPortal } from 'react-dom';
import { isDesktopHost } from '../platform/desktopHost';
import { clipBoxOf, placeTooltip, rectOf, windowSize, type Side, type TooltipPlacement } from './popupPlacement';
import { isMacUserAgent, useFullscreen } from './useFullscreen';
import './ui.css';

export interface TooltipProps {
  content: ReactNode;
  placement?: Side;
  enterDelay?: number;
  leaveDelay?: number;
  offset?: number;
  disabled?: boolean;
  children: ReactElement;
}

/** The window-button corner of the macOS host window. */
export const WINDOW_BUTTON_CORNER = rectOf(0, 0, 72, 48);

type ChildProps = {
  ref?: Ref<Element>;
  onPointerEnter?: (event: unknown) => void;
  onPointerLeave?: (event: unknown) => void;
  onFocus?: (event: unknown) => void;
  onBlur?: (event: unknown) => void;
  'aria-describedby'?: string;
};

function assignRef<T>(ref: Ref<T> | undefined, value: T | null): void {
  if (!ref) return;
  if (typeof ref === 'function') ref(value);
  else (ref as { current: T | null }).current = value;
}

export function Tooltip({
  content,
  placement = 'top',
  enterDelay = 200,
  leaveDelay = 0,
  offset = 10,
  disabled = false,
  children,
}: TooltipProps) {
  const id = useId();
  const anchorRef = useRef<Element | null>(null);
  const tipRef = useRef<HTMLDivElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const [open, setOpen] = useState(false);
  const [position, setPosition] = useState<TooltipPlacement | null>(null);
  const fullscreen = useFullscreen();

  const clearTimer = () => {
    if (timer.current !== undefined) clearTimeout(timer.current);
    timer.current = undefined;
  };

  const hide = useCallback(() => {
    clearTimer();
    setOpen(false);
    setPosition(null);
  }, []);

  const show = () => {
    if (disabled) return;
    clearTimer();
    if (enterDelay <= 0) setOpen(true);
    else timer.current = setTimeout(() => setOpen(true), enterDelay);
  };

  const leave = () => {
    clearTimer();
    if (leaveDelay <= 0) hide();
    else timer.current = setTimeout(hide, leaveDelay);
  };

  useEffect(() => clearTimer, []);
  useEffect(() => {
    if (disabled) hide();
  }, [disabled, hide]);

  const place = useCallback(() => {
    const anchor = anchorRef.current;
    const tip = tipRef.current;
    if (!anchor || !tip) return;
    const view = windowSize();
    const a = anchor.getBoundingClientRect();
    const avoid = isDesktopHost() && isMacUserAgent() && !fullscreen ? WINDOW_BUTTON_CORNER : null;
    setPosition(
      placeTooltip({
        anchor: { left: a.left, top: a.top, right: a.right, bottom: a.bottom },
        tooltip: { width: tip.offsetWidth, height: tip.offsetHeight },
        placement,
        offset,
        clip: clipBoxOf(anchor, view),
        avoid,
      }),
    );
  }, [placement, offset, fullscreen]);

  useLayoutEffect(() => {
    if (open) place();
  }, [open, place, content]);

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') hide();
    };
    const onScroll = () => hide();
    window.addEventListener('keydown', onKey);
    window.addEventListener('scroll', onScroll, true);
    window.addEventListener('resize', place);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('scroll', onScroll, true);
      window.removeEventListener('resize', place);
    };
  }, [open, hide, place]);

  if (!isValidElement(children)) return <>{children}</>;
  const childProps = children.props as ChildProps;
  const childRef = childProps.ref;
  const shown = open && !disabled && content !== null && content !== undefined && content !== '';

  const anchor = cloneElement(children as ReactElement<ChildProps>, {
    ref: (node: Element | null) => {
      anchorRef.current = node;
      assignRef(childRef, node);
    },
    onPointerEnter: (event: unknown) => {
      childProps.onPointerEnter?.(event);
      show();
    },
    onPointerLeave: (event: unknown) => {
      childProps.onPointerLeave?.(event);
      leave();
    },
    onFocus: (event: unknown) => {
      childProps.onFocus?.(event);
      show();
    },
    onBlur: (event: unknown) => {
      childProps.onBlur?.(event);
      leave();
    },
    'aria-describedby': shown ? id : childProps['aria-describedby'],
  });

  return (
    <>
      {anchor}
      {shown &&
        typeof document !== 'undefined' &&
        createPortal(
          <div
            ref={tipRef}
            id={id}
            role="tooltip"
            className={`vk-tooltip vk-tooltip--${position?.side ?? placement}`}
            style={{
              left: position?.left ?? 0,
              top: position?.top ?? 0,
              visibility: position ? 'visible' : 'hidden',
            }}
          >
            {content}
            <span
              className="vk-tooltip__arrow"
              style={
                position?.side === 'left' || position?.side === 'right'
                  ? { top: position.arrow }
                  : { left: position?.arrow ?? 0 }
              }
            />
          </div>,
          document.body,
        )}
    </>
  );
}
