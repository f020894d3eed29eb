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
  type RefObject,
} from 'react';
import { createPortal } from 'react-dom';
import { clipBoxOf, placeTooltip, windowSize, type Side, type TooltipPlacement } from './popupPlacement';
import { useWindowButtonCorner } from './windowButtonCorner';
import './ui.css';

export { WINDOW_BUTTON_CORNER } from './windowButtonCorner';

export interface TooltipProps {
  content: ReactNode;
  placement?: Side;
  enterDelay?: number;
  leaveDelay?: number;
  offset?: number;
  disabled?: boolean;
  children: ReactElement;
}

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

/** A ref of our own plus one callback ref that fills it and the child's ref alike. */
function useSharedRef<T>(childRef: Ref<T> | undefined): [RefObject<T | null>, (node: T | null) => void] {
  const own = useRef<T | null>(null);
  const attach = useCallback(
    (node: T | null) => {
      own.current = node;
      assignRef(childRef, node);
    },
    [childRef],
  );
  return [own, attach];
}

/**
 * Open or not, as the pointer and the focus come and go: opening waits `enterDelay`,
 * closing `leaveDelay`. Disabling closes at once and drops a pending opening.
 */
function useDelayedOpen(enterDelay: number, leaveDelay: number, disabled: boolean) {
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const [open, setOpen] = useState(false);

  const clearTimer = () => {
    if (timer.current !== undefined) clearTimeout(timer.current);
    timer.current = undefined;
  };

  const hide = useCallback(() => {
    clearTimer();
    setOpen(false);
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

  const [wasDisabled, setWasDisabled] = useState(disabled);
  if (disabled !== wasDisabled) {
    setWasDisabled(disabled);
    if (disabled) setOpen(false);
  }
  useEffect(() => {
    if (disabled) clearTimer();
  }, [disabled]);
  useEffect(() => clearTimer, []);

  return { open, show, leave, hide };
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
  const childProps = (isValidElement(children) ? children.props : {}) as ChildProps;
  const [anchorRef, attachAnchor] = useSharedRef<Element>(childProps.ref);
  const tipRef = useRef<HTMLDivElement>(null);
  const { open, show, leave, hide } = useDelayedOpen(enterDelay, leaveDelay, disabled);
  const [position, setPosition] = useState<TooltipPlacement | null>(null);
  const avoid = useWindowButtonCorner();

  // A hidden tooltip forgets its place, so it is measured afresh (hidden) when it shows again.
  const [wasOpen, setWasOpen] = useState(open);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (!open) setPosition(null);
  }

  const place = useCallback(() => {
    const anchor = anchorRef.current;
    const tip = tipRef.current;
    if (!anchor || !tip) return;
    const view = windowSize();
    const a = anchor.getBoundingClientRect();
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
  }, [anchorRef, placement, offset, avoid]);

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
  const shown = open && !disabled && content !== null && content !== undefined && content !== '';

  const anchor = cloneElement(children as ReactElement<ChildProps>, {
    ref: attachAnchor,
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
