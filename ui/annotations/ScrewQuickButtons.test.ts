// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Group, Object3D } from 'three';
import { setUiLanguage } from '../foundation/i18n';
import { ScrewQuickButtons, nextScrewLayout, type ScrewQuickModel } from './ScrewQuickButtons';

afterEach(() => setUiLanguage('en'));

describe('layout cycle', () => {
  it.each([
    ['layout1', 'layout2'],
    ['layout2', 'layout2B'],
    ['layout2B', 'layout3A'],
    ['layout3A', 'layout3B'],
    ['layout3B', 'layout4'],
    ['layout4', 'layout5'],
    ['layout5', 'layout1'],
    ['unknown', 'layout1'],
  ])('%s is followed by %s', (from, to) => {
    expect(nextScrewLayout(from)).toBe(to);
  });
});

describe('ScrewQuickButtons', () => {
  const model = (extra: Partial<ScrewQuickModel> = {}): ScrewQuickModel => ({ id: 's', layout: 'layout1', orientation: 'horizontal', screwType: 'screw', showDimension: true, ...extra });
  const setup = () => {
    setUiLanguage('en');
    const handlers = { onToggleOrientation: vi.fn(), onCycleLayout: vi.fn(), onToggleScrewType: vi.fn(), onToggleShowDimension: vi.fn() };
    const buttons = new ScrewQuickButtons(new Group(), handlers);
    const mesh = new Object3D();
    const get = (name: string) => buttons.element!.querySelector<HTMLButtonElement>(`[data-screw-quick="${name}"]`)!;
    return { handlers, buttons, mesh, get };
  };

  it('shows the states and hands each click to its handler with the next value', () => {
    const { handlers, buttons, mesh, get } = setup();
    buttons.show(mesh, model());
    // the label layer owns the holder's transform; the row hangs 120 px below the screw's centre
    expect(buttons.element!.querySelector<HTMLElement>('.screw-quick-buttons')!.style.transform).toBe('translateY(120px)');
    expect([get('orientation'), get('layout'), get('type'), get('dimension')].map((b) => b.textContent)).toEqual(['Orient', 'Layout', 'Screw', 'Dim ON']);
    expect(get('orientation').disabled).toBe(true);
    get('orientation').click();
    expect(handlers.onToggleOrientation).not.toHaveBeenCalled();
    get('layout').click();
    expect(handlers.onCycleLayout).toHaveBeenCalledWith(expect.objectContaining({ layout: 'layout1' }), 'layout2');
    get('type').click();
    expect(handlers.onToggleScrewType).toHaveBeenCalledWith(expect.anything(), 'nail');
    get('dimension').click();
    expect(handlers.onToggleShowDimension).toHaveBeenCalledTimes(1);

    const row = buttons.element;
    buttons.show(mesh, model({ layout: 'layout4', screwType: 'nail', showDimension: false }));
    expect(buttons.element).toBe(row);
    expect(get('orientation').disabled).toBe(false);
    expect([get('type').textContent, get('dimension').textContent]).toEqual(['Nail', 'Dim OFF']);
    buttons.dispose();
  });

  it('keeps its clicks from the viewport and follows a language change', () => {
    const { buttons, mesh, get } = setup();
    buttons.show(mesh, model());
    const reached = vi.fn();
    document.body.appendChild(buttons.element!);
    document.body.addEventListener('mousedown', reached);
    get('layout').dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(reached).not.toHaveBeenCalled();
    setUiLanguage('ja');
    expect(get('type').textContent).toBe('ビス');
    buttons.hide();
    expect(buttons.shownFor).toBeNull();
    buttons.dispose();
  });
});
