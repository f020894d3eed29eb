import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { ChevronDown } from 'lucide-react';
import { t } from './i18n';
import { placeBelowAnchor, windowSize } from './popupPlacement';
import { useKeyLayer } from './useKeyLayer';
import './ui.css';

/** Texture names by id; id 0 is no texture. */
export const TEXTURE_NAMES = ['none', 'wood', 'glulam', 'veneer', 'osb', 'iron', 'plywood', 'rough'] as const;

type ThumbnailSource = (id: number) => string | null;
let thumbnailSource: ThumbnailSource | null = null;

/** The viewport hands over its texture images for the thumbnails; returns the remover. */
export function registerTextureThumbnails(source: ThumbnailSource): () => void {
  thumbnailSource = source;
  return () => {
    if (thumbnailSource === source) thumbnailSource = null;
  };
}

function textureLabel(id: number): string {
  const name = TEXTURE_NAMES[id];
  return name ? t(`panel.property.textureName.${name}`) : String(id);
}

function Thumbnail({ id }: { id: number }) {
  const url = id === 0 ? null : thumbnailSource?.(id) ?? null;
  return (
    <span
      className={`vk-texture__thumb${id === 0 ? ' vk-texture__thumb--none' : ''}`}
      style={url ? { backgroundImage: `url("${url}")` } : undefined}
      aria-hidden
    />
  );
}

export interface TextureSelectProps {
  value: number;
  onChange: (id: number) => void;
  ariaLabel: string;
  disabled?: boolean;
}

export function TextureSelect({ value, onChange, ariaLabel, disabled = false }: TextureSelectProps) {
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const [pos, setPos] = useState<{ left: number; top: number } | null>(null);
  const close = () => setOpen(false);
  useKeyLayer(open, close);

  useLayoutEffect(() => {
    if (!open || !buttonRef.current || !listRef.current) {
      setPos(null);
      return;
    }
    const r = buttonRef.current.getBoundingClientRect();
    setPos(
      placeBelowAnchor(
        { left: r.left, top: r.top, right: r.right, bottom: r.bottom },
        { width: Math.max(listRef.current.offsetWidth, r.width), height: listRef.current.offsetHeight },
        windowSize(),
      ),
    );
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      const target = event.target as Node;
      if (listRef.current?.contains(target) || buttonRef.current?.contains(target)) return;
      setOpen(false);
    };
    window.addEventListener('mousedown', onDown, true);
    return () => window.removeEventListener('mousedown', onDown, true);
  }, [open]);

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className="vk-texture"
        aria-label={ariaLabel}
        aria-haspopup="listbox"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => setOpen((was) => !was)}
      >
        <Thumbnail id={value} />
        <span className="vk-texture__name">{textureLabel(value)}</span>
        <ChevronDown size={13} aria-hidden />
      </button>
      {open &&
        createPortal(
          <div
            ref={listRef}
            role="listbox"
            aria-label={ariaLabel}
            className="vk-menu vk-texture__list"
            style={{ left: pos?.left ?? 0, top: pos?.top ?? 0, visibility: pos ? 'visible' : 'hidden' }}
          >
            {TEXTURE_NAMES.map((_name, id) => (
              <button
                key={id}
                type="button"
                role="option"
                aria-selected={id === value}
                className={`vk-menu__item${id === value ? ' vk-menu__item--current' : ''}`}
                onClick={() => {
                  close();
                  onChange(id);
                }}
              >
                <Thumbnail id={id} />
                <span className="vk-menu__label">{textureLabel(id)}</span>
              </button>
            ))}
          </div>,
          document.body,
        )}
    </>
  );
}
