// The animated shelf behind the start screens, blurred and tinted by a veil.
import { useEffect, useRef } from 'react';
import * as THREE from 'three';
import { themeStore } from '../foundation/theme';
import {
  BACKDROP_BOARDS,
  BACKDROP_HEIGHT,
  BACKDROP_PALETTES,
  advancePhase,
  boardPose,
  boardStart,
  cameraPosition,
  type Phase,
} from './backdropScene';

function skyTexture(top: string, bottom: string): THREE.Texture {
  const canvas = document.createElement('canvas');
  canvas.width = 2;
  canvas.height = 256;
  const context = canvas.getContext('2d');
  if (context) {
    const gradient = context.createLinearGradient(0, 0, 0, 256);
    gradient.addColorStop(0, top);
    gradient.addColorStop(1, bottom);
    context.fillStyle = gradient;
    context.fillRect(0, 0, 2, 256);
  }
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  return texture;
}

export function StartupBackdrop() {
  const host = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const container = host.current;
    if (!container) return;
    let renderer: THREE.WebGLRenderer;
    try {
      renderer = new THREE.WebGLRenderer({ antialias: true, alpha: false });
    } catch (error) {
      console.warn('[StartupBackdrop] WebGL unavailable:', error);
      return;
    }
    renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    renderer.outputColorSpace = THREE.SRGBColorSpace;
    renderer.toneMapping = THREE.ACESFilmicToneMapping;
    renderer.toneMappingExposure = 1;
    renderer.shadowMap.enabled = true;
    renderer.shadowMap.type = THREE.PCFSoftShadowMap;
    renderer.domElement.className = 'vs-backdrop__canvas';
    container.prepend(renderer.domElement);

    const scene = new THREE.Scene();
    const target = new THREE.Vector3(0, BACKDROP_HEIGHT / 2, 0);
    const camera = new THREE.PerspectiveCamera(38, 1, 10, 8000);
    camera.position.set(900, 700, 1100);
    camera.lookAt(target);

    const ambient = new THREE.AmbientLight(0xffffff, 0.6);
    const sun = new THREE.DirectionalLight(0xffffff, 0.85);
    sun.position.set(700, 1200, 500);
    sun.castShadow = true;
    sun.shadow.mapSize.set(1024, 1024);
    Object.assign(sun.shadow.camera, { left: -900, right: 900, top: 900, bottom: -900, near: 100, far: 2800 });
    sun.shadow.camera.updateProjectionMatrix();
    const fill = new THREE.DirectionalLight(0xffffff, 0.25);
    fill.position.set(-600, 400, -400);
    scene.add(ambient, sun, fill);

    const groundMaterial = new THREE.ShadowMaterial({ opacity: 0.15 });
    const groundGeometry = new THREE.PlaneGeometry(4000, 4000);
    const ground = new THREE.Mesh(groundGeometry, groundMaterial);
    ground.rotation.x = -Math.PI / 2;
    ground.receiveShadow = true;
    scene.add(ground);

    const wood = new THREE.MeshStandardMaterial({ roughness: 0.9, metalness: 0 });
    const edgeMaterial = new THREE.LineBasicMaterial({ transparent: true, opacity: 0.35 });
    const geometries: THREE.BufferGeometry[] = [groundGeometry];
    const boards = BACKDROP_BOARDS.map(({ size }, i) => {
      const box = new THREE.BoxGeometry(...size);
      const edges = new THREE.EdgesGeometry(box);
      geometries.push(box, edges);
      const mesh = new THREE.Mesh(box, wood);
      mesh.castShadow = true;
      mesh.receiveShadow = true;
      mesh.add(new THREE.LineSegments(edges, edgeMaterial));
      const start = boardStart(i);
      mesh.position.set(...start.position);
      mesh.rotation.set(...start.rotation);
      scene.add(mesh);
      return mesh;
    });

    scene.fog = new THREE.Fog(0xffffff, 800, 3200);
    let sky: THREE.Texture | null = null;
    let appliedTheme: string | null = null;
    const applyPalette = (theme: 'light' | 'dark') => {
      const palette = BACKDROP_PALETTES[theme];
      wood.color.set(palette.wood);
      edgeMaterial.color.set(palette.edge);
      ambient.color.set(palette.ambient[0]);
      ambient.intensity = palette.ambient[1];
      sun.color.set(palette.directional[0]);
      sun.intensity = palette.directional[1];
      (scene.fog as THREE.Fog).color.set(palette.fog);
      groundMaterial.opacity = palette.shadowOpacity;
      sky?.dispose();
      sky = skyTexture(palette.skyTop, palette.skyBottom);
      scene.background = sky;
      appliedTheme = theme;
    };
    applyPalette(themeStore.getState().theme);

    const resize = () => {
      const width = container.clientWidth;
      const height = container.clientHeight;
      if (width <= 0 || height <= 0) return;
      renderer.setSize(width, height, false);
      renderer.domElement.style.width = '100%';
      renderer.domElement.style.height = '100%';
      camera.aspect = width / height;
      camera.updateProjectionMatrix();
    };
    resize();
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(resize) : null;
    observer?.observe(container);

    const begin = performance.now();
    let phase: Phase = 'building';
    let phaseStart = begin;
    let frame = 0;
    const draw = (now: number) => {
      frame = requestAnimationFrame(draw);
      const theme = themeStore.getState().theme;
      if (theme !== appliedTheme) applyPalette(theme);
      camera.position.set(...cameraPosition(now - begin));
      camera.lookAt(target);
      const next = advancePhase(phase, now - phaseStart);
      if (next.phase !== phase) {
        phase = next.phase;
        phaseStart = now - next.elapsed;
      }
      boards.forEach((mesh, i) => {
        const pose = boardPose(i, phase, now - phaseStart);
        mesh.position.set(...pose.position);
        mesh.rotation.set(...pose.rotation);
      });
      renderer.render(scene, camera);
    };
    frame = requestAnimationFrame(draw);

    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
      geometries.forEach((g) => g.dispose());
      wood.dispose();
      edgeMaterial.dispose();
      groundMaterial.dispose();
      sky?.dispose();
      renderer.dispose();
      renderer.domElement.remove();
    };
  }, []);
  return (
    <div className="vs-backdrop" ref={host} aria-hidden>
      <div className="vs-backdrop__veil" />
    </div>
  );
}
