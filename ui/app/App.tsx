import { lazy, Suspense, useEffect, useState, type ComponentType, type LazyExoticComponent } from 'react';
import { Route, Routes, useLocation, useNavigate } from 'react-router';
import { nativeApi } from '../api/nativeApi';
import { HomePage } from '../pages/home/HomePage';
import { AppLayout } from './AppLayout';

// Start-up evaluates only the frame and the home page, where the window opens; every other page's
// code is fetched the first time its route is visited.
const SettingsPage = lazy(() => import('../pages/setup/SettingsPage').then((m) => ({ default: m.SettingsPage })));
const ProfilePage = lazy(() => import('../pages/player/ProfilePage').then((m) => ({ default: m.ProfilePage })));
const MatchPage = lazy(() => import('../pages/match/MatchPage').then((m) => ({ default: m.MatchPage })));

// The header stays drawn while a page's code arrives.
function page(Page: LazyExoticComponent<ComponentType>) {
  return (
    <Suspense fallback={null}>
      <Page />
    </Suspense>
  );
}

export function App() {
  const [ready, setReady] = useState(false);
  const navigate = useNavigate();
  const { pathname } = useLocation();

  // Asked once: a key that stops working later is reported by the page whose command failed.
  useEffect(() => {
    let cancelled = false;
    const startPath = pathname;
    nativeApi
      .hasApiKey()
      .then(
        (hasKey) => {
          if (!cancelled && !hasKey && startPath !== '/setup') {
            navigate('/setup', { replace: true });
          }
        },
        () => {},
      )
      .finally(() => {
        if (!cancelled) setReady(true);
      });
    return () => {
      cancelled = true;
    };
    // Runs at mount only; later navigation is not guarded.
  }, []);

  if (!ready) {
    return <div className="flex h-full items-center justify-center text-text-dim">chargement…</div>;
  }
  // No catch-all: an unknown path draws nothing, not even the header.
  return (
    <Routes>
      <Route element={<AppLayout />}>
        <Route index element={<HomePage />} />
        <Route path="/setup" element={page(SettingsPage)} />
        <Route path="/p/:gameName/:tagLine" element={page(ProfilePage)} />
        <Route path="/p/:gameName/:tagLine/coplayers" />
        <Route path="/p/:gameName/:tagLine/champions" />
        <Route path="/p/:gameName/:tagLine/lp-gains" />
        <Route path="/p/:gameName/:tagLine/live" />
        <Route path="/m/:matchId" element={page(MatchPage)} />
      </Route>
    </Routes>
  );
}
