// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Modal } from './Modal';
import { mount, pressKey, unmountAll } from './testUtils';

afterEach(unmountAll);

describe('Modal', () => {
  it('Escape closes only the topmost of stacked dialogs and never reaches other handlers', () => {
    const lower = vi.fn();
    const upper = vi.fn();
    const editorKeys = vi.fn();
    window.addEventListener('keydown', editorKeys);
    const mounted = mount(
      <Modal open onClose={lower} title="lower">
        <Modal open onClose={upper} title="upper" />
      </Modal>,
    );
    // Children mount first; reopen the upper one so it is on top as in real use.
    mounted.rerender(
      <Modal open onClose={lower} title="lower">
        <Modal open={false} onClose={upper} title="upper" />
      </Modal>,
    );
    mounted.rerender(
      <Modal open onClose={lower} title="lower">
        <Modal open onClose={upper} title="upper" />
      </Modal>,
    );
    pressKey('Escape');
    expect(upper).toHaveBeenCalledTimes(1);
    expect(lower).not.toHaveBeenCalled();
    expect(editorKeys).not.toHaveBeenCalled();
    window.removeEventListener('keydown', editorKeys);
  });

  it('with disableEscClose ignores Escape and still shields the dialog below', () => {
    const lower = vi.fn();
    const upper = vi.fn();
    const mounted = mount(<Modal open onClose={lower} />);
    mounted.rerender(
      <Modal open onClose={lower}>
        <Modal open onClose={upper} disableEscClose />
      </Modal>,
    );
    pressKey('Escape');
    expect(upper).not.toHaveBeenCalled();
    expect(lower).not.toHaveBeenCalled();
  });

  it('a click on the overlay closes unless disabled; a click in the dialog does not', () => {
    const onClose = vi.fn();
    const mounted = mount(<Modal open onClose={onClose} title="t" />);
    const overlay = document.querySelector('.vk-modal-overlay')!;
    document.querySelector('.vk-modal')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(onClose).not.toHaveBeenCalled();
    overlay.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(onClose).toHaveBeenCalledTimes(1);
    mounted.rerender(<Modal open onClose={onClose} title="t" disableOverlayClose />);
    document.querySelector('.vk-modal-overlay')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('renders nothing while closed and lets Escape through', () => {
    const onClose = vi.fn();
    const editorKeys = vi.fn();
    window.addEventListener('keydown', editorKeys);
    mount(<Modal open={false} onClose={onClose} />);
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    pressKey('Escape');
    expect(onClose).not.toHaveBeenCalled();
    expect(editorKeys).toHaveBeenCalledTimes(1);
    window.removeEventListener('keydown', editorKeys);
  });
});
