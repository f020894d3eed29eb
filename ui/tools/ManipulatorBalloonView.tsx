// Draws the value balloon's state: the collapsed value box or the field with its buttons.
import { useLayoutEffect, useRef, useSyncExternalStore, type CSSProperties, type KeyboardEvent } from 'react';
import { Minus, PencilLine, Plus } from 'lucide-react';
import { balloonFieldUnit, balloonValueText, canStepDown, canStepUp, type BalloonState } from './balloonContext';

/** What the view needs of the balloon. */
export interface BalloonViewModel {
  getState(): BalloonState;
  subscribe(listener: () => void): () => void;
  expand(): void;
  collapse(): void;
  setFieldText(text: string): void;
  commitField(): void;
  pressStep(direction: 1 | -1): void;
}

const BOX: CSSProperties = {
  pointerEvents: 'auto',
  background: 'var(--color-bg-panel)',
  border: '1px solid var(--color-border)',
  color: 'var(--color-fg-primary)',
  borderRadius: 4,
  font: '11px monospace',
  padding: '2px 4px',
  display: 'flex',
  alignItems: 'center',
  gap: 3,
  whiteSpace: 'nowrap',
};

function buttonStyle(enabled: boolean): CSSProperties {
  return {
    background: 'var(--color-bg-button)',
    color: 'var(--color-fg-primary)',
    border: '1px solid var(--color-border)',
    borderRadius: 3,
    padding: 0,
    width: 18,
    height: 18,
    display: 'inline-flex',
    alignItems: 'center',
    justifyContent: 'center',
    opacity: enabled ? 1 : 0.4,
    cursor: enabled ? 'pointer' : 'not-allowed',
  };
}

export function ManipulatorBalloonView({ balloon }: { balloon: BalloonViewModel }) {
  const state = useSyncExternalStore(balloon.subscribe, balloon.getState, balloon.getState);
  const inputRef = useRef<HTMLInputElement>(null);

  useLayoutEffect(() => {
    const input = inputRef.current;
    if (!state.expanded || !input) return;
    if (input.ownerDocument.activeElement !== input) input.focus();
    if (state.selectField) input.select();
    else input.setSelectionRange(input.value.length, input.value.length);
    // only when the field opens or its text is replaced from outside
  }, [state.expanded, state.selectField]);

  if (!state.visible) return null;
  const context = state.context;
  const wrapper: CSSProperties = {
    position: 'absolute',
    left: state.point.x,
    top: state.point.y,
    transform: 'translate(-50%, -50%)',
    zIndex: 50,
    pointerEvents: 'none',
  };

  if (!state.expanded || !context) {
    const text = context ? balloonValueText(context.currentValue, context.unit) : balloonValueText(0, 'length');
    return (
      <div className="manipulator-balloon-wrapper" style={wrapper}>
        <div className="manipulator-balloon manipulator-balloon-collapsed" style={{ ...BOX, flexDirection: 'column', cursor: 'text' }} onClick={() => balloon.expand()}>
          <span style={{ display: 'flex', alignItems: 'center', gap: 3 }}>
            <span className="manipulator-balloon-value">{text}</span>
            <PencilLine size={10} aria-hidden />
          </span>
          {state.subLabel && (
            <span className="manipulator-balloon-sublabel" style={{ color: 'var(--color-fg-secondary)' }}>
              {state.subLabel}
            </span>
          )}
        </div>
      </div>
    );
  }

  const up = canStepUp(context);
  const down = canStepDown(context);
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    // typing here never reaches the page's shortcuts
    event.stopPropagation();
    if (event.key === 'Enter' || event.key === 'Tab') {
      event.preventDefault();
      balloon.commitField();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      balloon.collapse();
    }
  };
  const unit = balloonFieldUnit(context.unit);
  return (
    <div className="manipulator-balloon-wrapper" style={wrapper}>
      <div className="manipulator-balloon manipulator-balloon-expanded" style={BOX}>
        <button
          type="button"
          className="manipulator-balloon-minus"
          aria-label="-"
          aria-disabled={!down}
          style={buttonStyle(down)}
          onMouseDown={(e) => {
            e.preventDefault();
            if (down) balloon.pressStep(-1);
          }}
          onTouchStart={() => down && balloon.pressStep(-1)}
        >
          <Minus size={10} />
        </button>
        <input
          ref={inputRef}
          className="manipulator-balloon-input"
          inputMode="decimal"
          value={state.fieldText}
          onChange={(e) => balloon.setFieldText(e.target.value)}
          onKeyDown={onKeyDown}
          onKeyUp={(e) => e.stopPropagation()}
          style={{
            width: 50,
            font: '11px monospace',
            background: 'var(--color-bg-input)',
            color: 'var(--color-fg-primary)',
            border: '1px solid var(--color-border-input)',
            borderRadius: 3,
            padding: '1px 3px',
          }}
        />
        {unit && <span className="manipulator-balloon-unit">{unit}</span>}
        <button
          type="button"
          className="manipulator-balloon-plus"
          aria-label="+"
          aria-disabled={!up}
          style={buttonStyle(up)}
          onMouseDown={(e) => {
            e.preventDefault();
            if (up) balloon.pressStep(1);
          }}
          onTouchStart={() => up && balloon.pressStep(1)}
        >
          <Plus size={10} />
        </button>
      </div>
    </div>
  );
}
