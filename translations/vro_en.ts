<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>ChartPrint</name>
    <message>
        <source>L&apos;impression n&apos;a pas pu commencer sur l&apos;imprimante choisie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;image de la fenêtre n&apos;a pas pu être capturée.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Charts</name>
    <message>
        <source>Le fichier ne contient aucune mesure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index de liste hors limites (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ligne %1 du fichier : %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur entière correcte</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Conversions</name>
    <message>
        <source>Division par zéro en virgule flottante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une date et heure possible</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageDlg</name>
    <message>
        <source>Avertissement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageDlgCaptions</name>
    <message>
        <source>&amp;Oui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Non</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abandonner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rພssayer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ignorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non à &amp;tout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oui à t&amp;out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avertissement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonitorLink</name>
    <message>
        <source>Impossible d&apos;ouvrir le port %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accès refusé au port %1 : ajoutez votre compte au groupe « dialout » (ou « uucp » selon le système), puis ouvrez une nouvelle session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accès refusé au pont USB du VRO 2 : installez la règle udev fournie avec le programme, puis rebranchez le moniteur.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionV1</name>
    <message>
        <source>Recherche VRO...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VRO introuvable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion en cours...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur de communication avec VRO</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>A propos...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&apos;où vient le nom du moniteur ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VRO est un nom court, facile à lire sur l&apos;appareil comme sur ses fichiers de mesures.
Le radon, qu&apos;il mesure, doit le sien au radium : il naît de sa désintégration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Que représente le logo ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les quatre éléments des Anciens, avec leurs symboles :
le radon sort de la terre, se dissout dans l&apos;eau,
se répand dans l&apos;air, et sa radioactivité est un feu qui ne s&apos;éteint qu&apos;au fil des jours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La terre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;eau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;air</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le feu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Source : Wikipedia 06/2022)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ah bon d&apos;accord !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Je le savais déjà !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>VRO 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moniteur Radon VRO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lire les mesures enregistrພs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Afficher des graphes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer les mesures dans un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relancer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relancer une nouvelle série de mesures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remettre les moyennes à zéro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mettre à l&apos;heure VRO </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualiser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouvrir un fichier de mesures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sous forme de graphiques</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configurer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Régler les paramètres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>de fonctionnement </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le saviez-vous ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormParam</name>
    <message>
        <source>Paramètres VRO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ecrire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cliquer d&apos;abord sur &quot;Lire&quot; pour pouvoir modifier les paramètres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Configuration utilisateur </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Période de mesure (mn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil Sortie %1 (Bq/m3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil de température (°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil d&apos;humidité (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envoi Trame Mesure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode aveugle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masquer valeurs faibles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Réglages usine </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N° appareil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coefficient radon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bruit de fond radon (c/h)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mise en service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dernière maintenance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil Smiley 1 (Bq/m3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil Smiley 2 (Bq/m3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil pile basse (num)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modem IOT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Sigfox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormParamV2</name>
    <message>
        <source>Paramètres VRO 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lire les paramètres à partir de l&apos;appareil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ecrire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ecrire les paramètres dans l&apos;appareil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charger les paramètres à partir d&apos;un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarder les paramètres dans un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration utilisateur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réglages usine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet des Objets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Langue d&apos;affichage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Période de mesure (mn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode aveugle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne pas afficher les valeurs mesurées</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masquer valeurs faibles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne pas afficher les valeurs inférieures au seuil </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option Report Série</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envoi Trame Mesure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option Relais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil Sortie %1 (Bq/m3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commentaires divers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option Chauffage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil de température (°C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil d&apos;humidité (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option 0-10V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur maximum (Bq/m3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type d&apos;appareil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N° appareil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coefficient Radon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bruit de fond Radon (c/h)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil Smiley (Bq/m3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mise en service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dernière maintenance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seuil pile basse (V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unité de la mesure gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coefficient gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Détecteur Gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sigfox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoRa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sortie 0-10V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorties relais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chauffage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mémoire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copier dans le presse-papiers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    Désactivé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option Sigfox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sigfox ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envoyer un message de test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option LoRa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AppEUI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DevEUI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AppKey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejoindre le réseau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Francais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anglais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TraiterMesures</name>
    <message>
        <source> (c/mn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (µSv/h)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Enregistrement n° %2 : %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
